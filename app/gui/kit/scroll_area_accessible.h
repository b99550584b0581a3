#pragma once
// Assistive technology asks for a widget's children one index at a time, with a count it read a
// moment before. A scroll area's children are its viewport and the scroll bars and corner it
// shows now, so their count drops whenever a bar goes (the content fits, the window closes), and
// Qt's own description of a scroll area then reads past the end of its list for an index it no
// longer has. Described here, a scroll area answers for the children it has now and with nothing
// for the rest; its tree keeps Qt's shape (the viewport, then the bars' boxes and the corner).
namespace brindlet::Kit {

// Set for the whole application, once, after the QApplication is made (its own descriptions of
// Qt's widgets come first, and the last one installed is asked first).
void describeScrollAreas();

}  // namespace brindlet::Kit

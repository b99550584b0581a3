/*
 * Keeps a reference to the caller's list, which must outlive this object.
 */
#include "core/application/feeds/macro_source.h"

namespace brindlet {

MacroSource::MacroSource(const std::vector<Macro>& macros, QObject* parent) : QObject(parent), macros_(macros) {}

}  // namespace brindlet

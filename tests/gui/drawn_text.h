#pragma once
// The words a widget draws, each with the font it is drawn in: the widget and its children are
// rendered into a device that keeps every run of text in place of drawing it.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QWidget>

#include <vector>

namespace brindlet::testing {

struct DrawnText {
  QString text;
  QFont font;
};

class TextRecorder final : public QPaintDevice {
 public:
  explicit TextRecorder(QSize size) : size_(size), engine_(texts) {}
  QPaintEngine* paintEngine() const override { return &engine_; }

  std::vector<DrawnText> texts;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      case PdmNumColors: return 0;
      case PdmDepth: return 32;
      default: return QPaintDevice::metric(metric);
    }
  }

 private:
  class Engine final : public QPaintEngine {
   public:
    explicit Engine(std::vector<DrawnText>& texts) : QPaintEngine(AllFeatures), texts_(texts) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts_.push_back({item.text(), item.font()}); }
    Type type() const override { return User; }

   private:
    std::vector<DrawnText>& texts_;
  };

  QSize size_;
  mutable Engine engine_;
};

inline std::vector<DrawnText> drawnTexts(QWidget& widget) {
  TextRecorder recorder(widget.size());
  widget.render(&recorder);
  return recorder.texts;
}

}  // namespace brindlet::testing

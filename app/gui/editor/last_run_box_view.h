#pragma once
// What a step did in the macro's last run, under its settings: a purple line for a step that
// would have run, or "LAST RUN" with the failure and the values it produced.
#include <QWidget>

#include <optional>

#include "model/run_record.h"

class QLabel;
class QVBoxLayout;

namespace brindlet {

class LastRunBoxView final : public QWidget {
 public:
  explicit LastRunBoxView(QWidget* parent = nullptr);
  void show(const std::optional<StepLog>& log);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<StepLog> log_;
  bool skipped_ = false;
  QVBoxLayout* column_;
};

}  // namespace brindlet

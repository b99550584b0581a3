#pragma once
// "Run with Test Values": a window-modal sheet with one field per value the macro's triggers
// bring, filled from the values of the last test run (else the examples), from the last real
// event, or from the examples; Run (Return) and Dry Run send them and close at once, Cancel
// (Escape) closes without storing anything.
#include <QDialog>

#include <map>
#include <string>

#include "catalogue/output_description.h"
#include "core/editor/test_values.h"
#include "model/macro.h"

class QLineEdit;

namespace brindlet {

class AppModel;

class TestValuesSheet final : public QDialog {
 public:
  TestValuesSheet(AppModel& app, Macro macro, QWidget* parent = nullptr);

  const TestValues::Values& values() const { return values_; }
  QLineEdit* field(const std::string& key) const;

 private:
  void showValues();
  void run(bool dryRun);

  AppModel& app_;
  Macro macro_;
  std::vector<OutputSpec> outputs_;
  TestValues::Values values_;
  std::map<std::string, QLineEdit*> fields_;
};

}  // namespace brindlet

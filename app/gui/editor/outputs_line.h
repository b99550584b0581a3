#pragma once
// "VALUES YOU CAN USE AFTERWARDS": the references a trigger or step hands on, as chips such as
// {{trigger.title}} that can be selected and copied, each with its label as tooltip.
#include <QWidget>

#include <string>
#include <vector>

#include "catalogue/output_description.h"

namespace brindlet {

class OutputsLine final : public QWidget {
 public:
  OutputsLine(const std::string& prefix, const std::vector<OutputSpec>& outputs, QWidget* parent = nullptr);
  // Compares before it rebuilds the chips.
  void show(const std::string& prefix, const std::vector<OutputSpec>& outputs);

 private:
  void remake();

  std::string prefix_;
  std::vector<OutputSpec> outputs_;
  QWidget* chips_;
};

}  // namespace brindlet

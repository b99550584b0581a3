#pragma once
// How a header that opens and closes what is under it meets assistive technology: one button
// (what it holds are no elements of their own), expandable and expanded or collapsed as it is,
// opened and closed by its press and toggle actions. Each header says its own name and value.
#include <QAccessibleWidget>

namespace brindlet {

class DisclosureAccessible : public QAccessibleWidget {
 public:
  explicit DisclosureAccessible(QWidget* header);

  QAccessible::State state() const override;
  int childCount() const override { return 0; }
  QStringList actionNames() const override;
  void doAction(const QString& name) override;

 protected:
  virtual bool isOpen() const = 0;
  virtual void flip() = 0;
};

// Tells assistive technology that the header opened or closed.
void announceOpening(QWidget* header);

}  // namespace brindlet

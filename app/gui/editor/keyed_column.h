#pragma once
// A column of child views, one per id, kept in the order of the ids it is given: views of ids
// it already shows are moved, never rebuilt (one may hold the focus), new ids get a new view,
// and the views of ids that are gone are removed.
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <vector>

#include "base/uuid.h"

namespace brindlet {

class KeyedColumn final {
 public:
  explicit KeyedColumn(QVBoxLayout& layout, int firstIndex = 0) : layout_(layout), first_(firstIndex) {}

  // Shows one view per id, in order; `make` builds the view of a new id.
  void reconcile(const std::vector<Uuid>& ids, const std::function<QWidget*(const Uuid&)>& make);
  QWidget* view(const Uuid& id) const;
  const std::map<Uuid, QWidget*>& views() const { return views_; }

 private:
  QVBoxLayout& layout_;
  int first_;
  std::map<Uuid, QWidget*> views_;
};

}  // namespace brindlet

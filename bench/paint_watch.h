// Notes when a widget has been painted: the probes time a change until the screen shows it.
#pragma once

#include <QEvent>
#include <QObject>

namespace thl::bench {

class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
  bool painted = false;
};

}  // namespace thl::bench

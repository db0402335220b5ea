// A bare window of a fixed client size that paints a picture at its top-left, as a game window
// paints its background; the floor of the windows the benchmark compares the game's against.
// The picture is decoded anew for each window (never taken from the pixmap cache), as a game
// window decodes its own.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace thl::bench {

class PictureWindow : public QWidget {
 public:
  PictureWindow(int width, int height, const QString& picture)
      : picture_(QPixmap::fromImage(QImage(picture))) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(width, height);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.drawPixmap(0, 0, picture_);
  }

 private:
  QPixmap picture_;
};

}  // namespace thl::bench

#include "app_setup.h"

#include <QApplication>
#include <QFont>

namespace thl {

void setupApplicationFonts() {
  const QString kai = QStringLiteral("AR PL UKai CN");
  const QString ming = QStringLiteral("AR PL UMing CN");
  QFont::insertSubstitutions(QStringLiteral("楷体"), {kai, ming});
  QFont::insertSubstitutions(QStringLiteral("KaiTi"), {kai, ming});
  QFont::insertSubstitutions(QStringLiteral("宋体"), {ming, kai});
  QFont::insertSubstitutions(QStringLiteral("SimSun"), {ming, kai});
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(9);
  // Both faces hold every character the game writes: no slow search for fallback fonts.
  font.setStyleStrategy(QFont::NoFontMerging);
  QApplication::setFont(font);
}

}  // namespace thl

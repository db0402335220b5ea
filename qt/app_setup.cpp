/*
 * Sets up the Qt front end before any window: program name, version and desktop file name, a
 * window icon held back until the first window shows, and Qt's own Chinese texts. Font setup maps
 * the Chinese and Latin names of 楷体 and 宋体 to fixed face lists, and fontconfig's serif choice for
 * Simplified Chinese can be added to those lists later. Other functions check that some face holds
 * the title screen's characters, lower the scale factor so the 900×600 window fits the primary
 * screen, install GameStyle with its palette, and find the folder holding date/.
 */
#include "app_setup.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game_style.h"
#include "qt_host.h"

namespace thl {

namespace {

// Sizes the icon is painted in (date/ui/icon-N.png), as the desktops' icon themes ask for them.
constexpr int kIconSizes[] = {THL_ICON_SIZES};

// Chinese faces found on common desktops, Ming (Song) style first.
const QStringList& commonChineseFaces() {
  // Built on the first call and kept; both substitution lists append the same faces.
  static const QStringList faces = {
      QStringLiteral("Noto Serif CJK SC"),   QStringLiteral("Source Han Serif SC"),
      QStringLiteral("Source Han Serif CN"), QStringLiteral("Noto Sans CJK SC"),
      QStringLiteral("Source Han Sans SC"),  QStringLiteral("Source Han Sans CN"),
      QStringLiteral("WenQuanYi Zen Hei"),   QStringLiteral("WenQuanYi Micro Hei"),
      QStringLiteral("Droid Sans Fallback"),
  };
  return faces;
}

// The face fontconfig picks for Simplified Chinese text of the generic family, when it really
// covers Simplified Chinese; empty otherwise.
QString fontconfigChineseFace(const char* generic) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  // Config aliases and defaults must be applied before FcFontMatch, or "serif" would not be
  // resolved to installed families.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // The match is a separate pattern, so the query can go now; the match itself is destroyed before
  // returning.
  FcPatternDestroy(pattern);
  QString face;
  if (match == nullptr) return face;
  FcLangSet* langs = nullptr;
  FcChar8* family = nullptr;
  // FcFontMatch returns the closest face even when it has no Chinese, so its language set must
  // hold zh-cn exactly; a face tagged only zh-tw compares as a different territory and is
  // rejected.
  if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual &&
      FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
    face = QString::fromUtf8(reinterpret_cast<const char*>(family));
  FcPatternDestroy(match);
  return face;
}

}  // namespace

void setupApplication(const QString& dataFolder, QtHost& host) {
  QApplication::setApplicationName(QStringLiteral("tuohuanglu"));
  QApplication::setApplicationVersion(QStringLiteral(THL_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(THL_APP_ID));
  // The lambda runs later, so it holds its own copy of dataFolder.
  host.whenFirstShown([dataFolder] { QApplication::setWindowIcon(gameIcon(dataFolder)); });
  const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Parented to qApp so an installed translator lives as long as the application; a failed one is
  // deleted at once.
  auto* qtTexts = new QTranslator(qApp);
  if (qtTexts->load(QStringLiteral("qtbase_zh_CN"), translations)) {
    QApplication::installTranslator(qtTexts);
  } else {
    delete qtTexts;
    std::fprintf(stderr,
                 "tuohuanglu: Qt's Chinese texts (qtbase_zh_CN.qm) are not in %s; Qt's own menus "
                 "and buttons stay in English (Debian package qt6-translations-l10n)\n",
                 qPrintable(translations));
  }
}

QIcon gameIcon(const QString& dataFolder) {
  QIcon icon;
  for (int size : kIconSizes) {
    // Size 48 gives "<dataFolder>/date/ui/icon-48.png"; sizes with no file are skipped.
    const QString file = dataFolder + QStringLiteral("/date/ui/icon-%1.png").arg(size);
    if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));
  }
  if (icon.isNull())
    std::fprintf(stderr, "tuohuanglu: the icon is missing from %s/date/ui\n",
                 qPrintable(dataFolder));
  return icon;
}

void setupApplicationFonts(bool askFontconfig) {
  const QString kai = QStringLiteral("AR PL UKai CN");
  const QString ming = QStringLiteral("AR PL UMing CN");
  // The brush-stroke face and the printed face where they are installed, then any Chinese face.
  QStringList song = {ming, kai};
  QStringList kaiTi = {kai, ming};
  song += commonChineseFaces();
  kaiTi += commonChineseFaces();
  QFont::insertSubstitutions(QStringLiteral("楷体"), kaiTi);
  QFont::insertSubstitutions(QStringLiteral("KaiTi"), kaiTi);
  QFont::insertSubstitutions(QStringLiteral("宋体"), song);
  QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
  // The substitutions above decide which installed face this default font draws with.
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(9);
  QApplication::setFont(font);
  if (askFontconfig) addFontconfigChineseFace();
}

QString missingChineseFaceNotice() {
  // The characters of the title screen's own texts.
  FcCharSet* wanted = FcCharSetCreate();
  // The literal ends in a zero character, which the test keeps out of the set.
  for (const char32_t c : U"拓荒录开始游戏载入退出欢迎来到")
    if (c != 0) FcCharSetAddChar(wanted, c);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* faces = FcFontList(nullptr, pattern, fields);
  const bool found = faces != nullptr && faces->nfont > 0;
  if (faces != nullptr) FcFontSetDestroy(faces);
  FcObjectSetDestroy(fields);
  FcPatternDestroy(pattern);
  FcCharSetDestroy(wanted);
  if (found) return {};
  // Written without a Chinese character: none could be drawn.
  return QStringLiteral(
      "No Chinese font is installed: every text of Tuohuanglu is Chinese and shows as empty "
      "boxes.\n"
      "Mei you zhongwen ziti: youxi de wenzi dou xianshi wei fangkuai.\n"
      "\n"
      "Install one, then start the game again (qing anzhuang zhongwen ziti, ranhou chongxin "
      "qidong youxi):\n"
      "    sudo apt install fonts-arphic-ukai fonts-arphic-uming\n"
      "or fonts-noto-cjk, or fonts-wqy-zenhei.\n");
}

void addFontconfigChineseFace() {
  const QString chosen = fontconfigChineseFace("serif");
  // With no face, or none that covers zh-cn, the fixed lists stay as they are; otherwise the
  // chosen face is appended after them.
  if (chosen.isEmpty()) return;
  for (const char* face : {"楷体", "KaiTi", "宋体", "SimSun"})
    QFont::insertSubstitution(QString::fromUtf8(face), chosen);
}

double fittingScaleFactor(QSizeF available, double asked, QSize window) {
  // Room for a window manager's title bar and borders, in pixels at scale 1.
  constexpr double kFrameWidth = 16, kFrameHeight = 48;
  constexpr double kStep = 20, kLowest = 0.5;
  // Without sizes or a positive factor there is nothing to compute, and the factor asked stands.
  if (available.isEmpty() || window.isEmpty() || asked <= 0) return asked;
  // Qt gives the area in whole pixels of the scale asked, rounded (768 pixels at 1.25 are 614.4,
  // given as 614): the monitor has the most of its own pixels that round to it.
  const double width = std::floor((available.width() + 0.5) * asked);
  const double height = std::floor((available.height() + 0.5) * asked);
  // Example: a 1366×768 monitor at 1.25 gives 1366 and 768, so (1366−16)/900 = 1.5 and
  // (768−48)/600 = 1.2; fits is 1.2.
  const double fits =
      std::min((width - kFrameWidth) / window.width(), (height - kFrameHeight) / window.height());
  if (asked <= fits) return asked;
  // Rounds down to a multiple of 1/20, so 1.2 stays 1.2 and 1.23 would become 1.2; never below
  // 0.5.
  return std::max(kLowest, std::floor(fits * kStep) / kStep);
}

double lowerScaleToFit() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 0;
  bool ok = false;
  // An unset, unreadable or non-positive QT_SCALE_FACTOR counts as 1.
  double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  if (!ok || asked <= 0) asked = 1;
  const double scale =
      fittingScaleFactor(screen->availableGeometry().size(), asked, kLargestWindow);
  // 0 means keep the factor in force, both when the window fits and when there is no primary
  // screen.
  return scale < asked ? scale : 0;
}

void setupApplicationStyle() {
  auto* style = new GameStyle;
  // QApplication takes ownership of the style.
  QApplication::setStyle(style);
  QApplication::setPalette(style->standardPalette());
}

QString findDataFolder(const QString& programFolder, QStringList* looked) {
  // The program folder is tried first; the first folder with a date/ directory wins, and looked
  // lists both folders either way.
  const QStringList folders = {
      QDir::cleanPath(programFolder),
      QDir::cleanPath(programFolder + QStringLiteral("/" THL_DATA_FROM_PROGRAM)),
  };
  if (looked) *looked = folders;
  for (const QString& folder : folders)
    if (QFileInfo(folder + QStringLiteral("/date")).isDir()) return folder;
  return {};
}

}  // namespace thl

/*
 * Links `from`'s date into `folder`, then adds an empty memories folder there.
 */
#include "program_folder.h"

#include <QDir>
#include <QFile>

namespace thl {

bool makeOwnProgramFolder(const QString& folder, const QString& from) {
  // When the link fails, memories is never made; either failure returns false.
  return QFile::link(from + QStringLiteral("/date"), folder + QStringLiteral("/date")) &&
         QDir(folder).mkdir(QStringLiteral("memories"));
}

}  // namespace thl

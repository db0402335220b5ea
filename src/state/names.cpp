/*
 * Checks a typed name in a fixed order and maps each problem it finds to the text the player sees.
 */
#include "state/names.h"

#include "platform/record.h"
#include "platform/text.h"

namespace thl {

NameProblem CheckName(std::string_view name) {
  if (name.empty()) return NameProblem::Empty;
  if (charCount(name) > 8) return NameProblem::TooLong;
  // The right side runs only when fitsRecord accepts the name, so utf8ToGbk never sees a name the
  // record refuses.
  if (!fitsRecord(name) || !utf8ToGbk(name)) return NameProblem::CannotSave;
  return NameProblem::None;
}

const char* NameMessage(NameProblem problem) {
  switch (problem) {
    case NameProblem::TooLong:
      return "名字过长！请重试！";
    case NameProblem::CannotSave:
      return "名字中不能有双引号或无法保存的字符！请重试！";
    case NameProblem::None:
    case NameProblem::Empty:
      break;
  }
  return "";
}

}  // namespace thl

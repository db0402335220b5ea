#include "player/bag.h"

#include <algorithm>
#include <vector>

namespace thl {

namespace {

std::size_t countOf(Integer count) {
  return static_cast<std::size_t>(std::max<int>(count, 0));
}

// Removes entry i of n from one list: the last entry is dropped (entry 0 of a one-entry list
// stays, stale), any other is covered by the entries after it.
template <class T>
void removeFrom(std::vector<T>& list, std::size_t i, std::size_t n) {
  if (list.size() < n) list.resize(n);
  if (i + 1 == n) {
    list.resize(std::max<std::size_t>(i, 1));
    return;
  }
  std::move(list.begin() + static_cast<std::ptrdiff_t>(i + 1),
            list.begin() + static_cast<std::ptrdiff_t>(n),
            list.begin() + static_cast<std::ptrdiff_t>(i));
  list.resize(n - 1);
}

template <class... Lists>
void removeEntry(std::size_t i, Integer& count, Lists&... lists) {
  const std::size_t n = countOf(count);
  if (i >= n) return;
  (removeFrom(lists, i, n), ...);
  count -= 1;
}

}  // namespace

bool BagHasRoom(Integer count, long long more) {
  return static_cast<long long>(count) + more <= Integer::kMax;
}

bool AddProp(GameState& s, std::size_t index) {
  if (!BagHasRoom(s.BagItemCount)) return false;
  if (index >= s.ItemName.size() || index >= s.ItemInfo.size()) return false;
  const std::size_t n = countOf(s.BagItemCount);
  s.BagItemName.resize(n + 1);
  s.BagItemInfo.resize(n + 1);
  s.BagItemName[n] = s.ItemName[index];
  s.BagItemInfo[n] = s.ItemInfo[index];
  s.BagItemCount += 1;
  return true;
}

void RemoveFood(GameState& s, std::size_t i) {
  removeEntry(i, s.BagFoodCount, s.BagFoodName, s.BagFoodHunger, s.BagFoodThirst);
}

void RemoveProp(GameState& s, std::size_t i) {
  removeEntry(i, s.BagItemCount, s.BagItemName, s.BagItemInfo);
}

}  // namespace thl

/*
 * Holds link records either as a view of mapped bytes or in a vector of its own. Edits first turn
 * the view into a vector through Own; replacing everything goes through Release, which skips that
 * copy.
 */
#include <utility>

#include "Links.h"

LinkTable::LinkTable(MappedBytes mapping, size_t count)
    : mapped_(std::move(mapping)), mappedCount_(count) {}

LinkTable& LinkTable::operator=(const LinkTable& other) {
  if (this != &other) assign(other.begin(), other.end());
  return *this;
}

void LinkTable::Own() {
  if (!Mapped()) return;
  // Copied before the mapping is dropped, since first points into it.
  const LinkRecord* const first = data();
  records_.assign(first, first + mappedCount_);
  mapped_ = MappedBytes();
  mappedCount_ = 0;
}

void LinkTable::Release() {
  records_.clear();
  mapped_ = MappedBytes();
  mappedCount_ = 0;
}

void LinkTable::push_back(const LinkRecord& record) {
  Own();
  records_.push_back(record);
}

LinkRecord& LinkTable::emplace_back() {
  Own();
  return records_.emplace_back();
}

void LinkTable::pop_back() {
  Own();
  records_.pop_back();
}

LinkTable::iterator LinkTable::erase(const_iterator at) {
  return erase(at, at + 1);
}

LinkTable::iterator LinkTable::erase(const_iterator first, const_iterator last) {
  // Offsets are taken before Own, which may move the records and invalidate both iterators:
  // erasing the third record gives 2 and 3, and offset 2 is returned at its new address.
  const auto from = first - begin(), to = last - begin();
  Own();
  records_.erase(records_.begin() + from, records_.begin() + to);
  return records_.data() + from;
}

LinkTable::iterator LinkTable::insert(const_iterator at, const LinkRecord& record) {
  const auto where = at - begin();
  Own();
  records_.insert(records_.begin() + where, record);
  return records_.data() + where;
}

void LinkTable::resize(size_t count) {
  Own();
  records_.resize(count);
}

void LinkTable::reserve(size_t count) {
  Own();
  records_.reserve(count);
}

void LinkTable::clear() {
  Release();
}

void LinkTable::assign(size_t count, const LinkRecord& record) {
  // Release drops the old records before record is read, so record must come from outside this
  // table.
  Release();
  records_.assign(count, record);
}

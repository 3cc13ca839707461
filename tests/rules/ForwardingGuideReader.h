/*
 * Wraps a guide reader and passes each call on to it with the same arguments and result. A test
 * derives from it and overrides just the calls it wants to note or change.
 */
#pragma once
// A guide reader that hands every call to another, for tests that note
// what a search reads of the guide.
#include <memory>
#include <string>
#include <utility>

#include "rules/SearchGuide.h"

namespace drovel::test {

class TForwardingGuideReader : public TSearchGuideReader {
 public:
  // The reader given here must not be null, since the calls use it unchecked. Ownership is shared,
  // so it lives at least as long as this wrapper.
  explicit TForwardingGuideReader(std::shared_ptr<TSearchGuideReader> inner) : inner_(std::move(inner)) {}

  int RecordCount() override { return inner_->RecordCount(); }
  // Calls the inner reader makes on itself do not come back through this class, so an override
  // does not see them.
  void RecordToBodrel(int n, TBodrel& record) override { inner_->RecordToBodrel(n, record); }
  void ReadVintageRun(TWinedata& wine, int step) override { inner_->ReadVintageRun(wine, step); }
  int IndexOfWineID(uint32_t id) override { return inner_->IndexOfWineID(id); }
  const TStrList& WineryNames() override { return inner_->WineryNames(); }
  bool WineryExists(const std::string& winery) override { return inner_->WineryExists(winery); }
  int FirstRecordOfWinery(int number) override { return inner_->FirstRecordOfWinery(number); }
  int FirstRecordFromLabel(int number) override { return inner_->FirstRecordFromLabel(number); }
  const TStrList& LabelNames() override { return inner_->LabelNames(); }
  const TStrList& VarietyNames() override { return inner_->VarietyNames(); }
  int FirstIndexOfLetter(const std::string& winery) override { return inner_->FirstIndexOfLetter(winery); }
  bool NameNumbers(int n, TNameNumbers& numbers) override { return inner_->NameNumbers(n, numbers); }

 private:
  std::shared_ptr<TSearchGuideReader> inner_;
};

}  // namespace drovel::test

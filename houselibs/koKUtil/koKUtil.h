// koKUtil: K-line helpers.
//
// Dates are yyyymmdd integers. A valid date is a real calendar day of the
// years 1900 to 9999; 0x80000000, 0 and negative values are no date.
// A valid lot size (shares per lot of a history series) is 1 to 1,000,000.
#pragma once

namespace KUtil {

bool IsDateValid(int yyyymmdd);
bool IsLotSizeValid(int lotSize);

// How a real-time (instant) record merges into the newest history bar.
enum MergeActionType {
  MergeNone = 0,     // keep the stored bar
  MergeReplace = 1,  // stored date and time, the instant values
  MergeAdd = 2,      // stored date and time, stored plus instant values
  MergeWhole = 3,    // the instant record as it is (a new bar)
  MergeUpDown = 99,  // set by the caller for the rise/fall series
};

// The merge of an instant record dated `instantDate` into a series whose
// newest stored bar is dated `newestDate`, whose history header is dated
// `headerDate` with `headerCount` records, on trading day `today`:
//   - no valid instant date, or an instant date before the newest bar:
//     MergeNone;
//   - no stored bar (no valid newest date, or a header of 0 records):
//     MergeWhole;
//   - for a frequency of a week or longer, an instant date in the period of
//     the newest bar: MergeReplace when the history already holds that day
//     (header date at or after it), else MergeAdd; a later period:
//     MergeWhole;
//   - for every other frequency: MergeReplace for the newest bar's own date,
//     MergeWhole for a later one.
// `today` replaces an invalid instant date when it is valid itself.
MergeActionType MergeAction(int frequency, int newestDate, int headerDate, int headerCount, int instantDate,
                            int today);

}  // namespace KUtil

#pragma once
// The sample period as the data files carry it: a word "period=<seconds>s" after the header mark.

#include <string>
#include <string_view>

namespace tl {

/// "period=0.001s" (shortest text that reads back as the same double); empty without a period.
/// CSV puts it after "Tracelynx;" in the first cell (a blank would split the header's fields), TXT
/// at the end of its header line: readers that check only the first nine characters and count the
/// header's commas, or skip the header line, pass over it.
std::string periodMark(double seconds);
/// The period of the first "period=<number>s" word in `text`; 0 when there is none or it is not
/// a finite positive number.
double periodFromMark(std::string_view text);

} // namespace tl

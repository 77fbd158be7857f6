#include "RunContext.h"

namespace zentrel::scan {

void ListIndexes::Reset(bool ignoreCase) {
    files = common::PathIndex(ignoreCase);
    filesExact = common::PathIndex(false);
    fetched = common::PathIndex(ignoreCase);
    fetchedExact = common::PathIndex(false);
    caseTwins.clear();
}

}  // namespace zentrel::scan

#pragma once

#include "common/StringList.h"
#include "platform/RunView.h"

namespace zentrel::results {

/// Sorts tempList ascending by byte value and moves each tempListCount entry with its key;
/// equal keys end in the reverse of their earlier order. Shows "Sorting" progress unless empty.
void VeryQuickSort(common::StringList& tempList, common::StringList& tempListCount,
                   platform::ProgressView& progress);

}  // namespace zentrel::results

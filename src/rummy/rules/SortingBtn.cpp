/*
 * Reads the sorting method from the hand on each call and stores no copy, so label and hand agree.
 */
#include "rummy/rules/SortingBtn.h"

#include "rummy/rules/Hand.h"

namespace Rummy {

std::string_view SortingBtn::GetLabel() const {
    return hand_.sortingMethod() == SortingMethod::Values ? "7777" : "A234";
}

void SortingBtn::OnPress() {
    const int next = (static_cast<int>(hand_.sortingMethod()) + 1) % 2;
    hand_.ChangeSortingType(static_cast<SortingMethod>(next));
}

}  // namespace Rummy

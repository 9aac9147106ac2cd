/*
 * Distances 0 to 2 count as equal; the constant hash puts near matches in one bucket, where Equals
 * decides.
 */
#include "tessery/other/PartsComparer.h"

#include "tessery/other/DamerauLevenshtein.h"

namespace tessery {

bool PartsComparer::Equals(std::string_view x, std::string_view y) const {
    return DamerauLevenshtein::DamerauLevenshteinDistance(x, y) < 3;
}

int PartsComparer::GetHashCode(std::string_view) const { return 0; }

}  // namespace tessery

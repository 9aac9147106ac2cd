// The system's static utility class. Its members are grouped by topic in the Utilities*.h files
// and gathered here, so callers write Utilities::Name whatever the topic.
#pragma once

#include "tessery/other/UtilitiesGeneral.h"
#include "tessery/other/UtilitiesNetwork.h"

namespace tessery {

class Utilities : public UtilitiesGeneral, public UtilitiesNetwork {
public:
    using UtilitiesGeneral::GetRandom;
};

}  // namespace tessery

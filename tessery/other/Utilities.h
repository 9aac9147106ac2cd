// The system's static utility class. Its members are grouped by topic in the Utilities*.h files
// and gathered here, so Utilities::Name reaches any of them. A file that needs one topic includes
// that topic's header alone and calls its class (UtilitiesColor::ExactlyEqual).
#pragma once

#include "tessery/other/UtilitiesColor.h"
#include "tessery/other/UtilitiesCommands.h"
#include "tessery/other/UtilitiesFiles.h"
#include "tessery/other/UtilitiesGeneral.h"
#include "tessery/other/UtilitiesNetwork.h"
#include "tessery/other/UtilitiesPixel.h"
#include "tessery/other/UtilitiesRegion.h"
#include "tessery/other/UtilitiesScreen.h"
#include "tessery/other/UtilitiesTexture.h"
#include "tessery/other/UtilitiesUI.h"

namespace tessery {

class Utilities : public UtilitiesGeneral,
                  public UtilitiesColor,
                  public UtilitiesPixel,
                  public UtilitiesRegion,
                  public UtilitiesTexture,
                  public UtilitiesScreen,
                  public UtilitiesUI,
                  public UtilitiesFiles,
                  public UtilitiesCommands,
                  public UtilitiesNetwork {
public:
    using UtilitiesCommands::Clone;
    using UtilitiesGeneral::GetRandom;
    using UtilitiesPixel::Direction;
    using UtilitiesTexture::Clone;
};

}  // namespace tessery

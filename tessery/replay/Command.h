// Base of recorded commands: each gets a run-unique Id when made.
#pragma once

#include "tessery/other/IdGenerator.h"

namespace tessery {

class Command {
public:
    Command() : Id(IdGenerator::GetNextInteger()) {}
    virtual ~Command() = default;

    int Id;
};

}  // namespace tessery

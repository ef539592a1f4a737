#include "CActorStandIns.h"

std::vector<CActor_Bonus::StandInAward> CActor_Bonus::m_StandInAwards;

#include "CFog.h"

#include "CGame.h"

void CFog::Initialize(CGame* game)
{
    if (game)
        game->GetSprite(6);
}

#include "TrophyInfo.h"

#include "CGLImage.h"

TrophyInfo::~TrophyInfo()
{
    delete icon;
    delete[] name;
    delete[] description;
    delete[] extraText;
}

VendrelGameInfo::~VendrelGameInfo()
{
    delete icon;
    delete[] trophies;
}

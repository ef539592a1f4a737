#include "TrophyInfo.h"

#include "CGLImage.h"
#include "MqbxPorting.h"
#include "VendrelStateTrophy.h"

#include <cstring>
#include <string>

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

bool VendrelStateTrophy::HasTheTrophy(TrophyInfo* list, int count, int id)
{
    for (int i = 0; list && i < count; ++i)
        if (list[i].id == id)
            return true;
    return false;
}

TrophyInfo* VendrelStateTrophy::processTrophyList(char* text, int length, int& count)
{
    count = 0;
    if (!text || !*text || length <= 0)
        return nullptr;
    // The reply is read up to its end or `length`, whichever comes first.
    const std::string reply(text, strnlen(text, size_t(length)));
    int records = 1;
    for (char c : reply)
        if (c == '|')
            ++records;
    TrophyInfo* list = new TrophyInfo[size_t(records)];
    size_t start = 0;
    for (int j = 0; j < records; ++j) {
        const size_t end = std::min(reply.find('|', start), reply.size());
        const std::string record = reply.substr(start, end - start);
        start = end + 1;
        std::string values[5];
        size_t at = 0;
        for (int k = 0; k < 5 && at <= record.size(); ++k) {
            const size_t stop = std::min(record.find('^', at), record.size());
            values[k] = record.substr(at, stop - at);
            at = stop + 1;
        }
        list[j].id = vendrel::Mqbx_API_ATOI(values[0].c_str());
        list[j].name = vendrel::Mqbx_API_STRNEW(values[1].c_str());
        list[j].description = vendrel::Mqbx_API_STRNEW(values[2].c_str());
        list[j].points = vendrel::Mqbx_API_ATOI(values[3].c_str());
        list[j].extraText = vendrel::Mqbx_API_STRNEW(values[4].c_str());
    }
    count = records;
    return list;
}

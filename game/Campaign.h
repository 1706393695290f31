// Campaign.h - the campaign: an ordered table of levels and picture screens.

#pragma once

#include <cstdint>

constexpr int32_t kCampaignCapacity = 64;

struct CampaignItem {
    int32_t kind;  // 1 level, 0 picture screen
    char* file;    // owned: a level file under data, a picture under textures
};

extern CampaignItem campaignItems[kCampaignCapacity];
extern int32_t campaignItemCount;
extern int32_t currentCampaignItem;
extern char* campaignName;  // owned

// Reads data\ + file; a file that gives no document leaves the campaign empty.
void ReadCampaign(const char* file);
void StartCampaign();
void StartCampaignItem();
// After the last item, back to the start screen.
void NextCampaignItem();
void PreviousCampaignItem();

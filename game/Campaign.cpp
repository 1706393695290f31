// Campaign.cpp

#include "game/Campaign.h"

#include <cstring>

#include "foundation/String.h"
#include "foundation/Xml.h"
#include "game/GameGlobals.h"
#include "game/Level.h"
#include "game/Log.h"

// Keeps the campaign as a table filled from XML and an index of the current item. ReadCampaign
// fills the table and resets the index; StartCampaign, NextCampaignItem and PreviousCampaignItem
// move the index and leave the launch to StartCampaignItem, which loads a level or sets gameState
// to 4 for a picture screen.
CampaignItem campaignItems[kCampaignCapacity] = {};
int32_t campaignItemCount = 0;
int32_t currentCampaignItem = 0;
char* campaignName = nullptr;

void ReadCampaign(const char* file) {
    String path("data\\");
    if (file) path += file;
    DOM_Document document;
    ParseXml(document, path.CStr(), false);
    if (document.isNull()) {
        campaignItemCount = 0;
        currentCampaignItem = 0;
        return;
    }
    currentCampaignItem = 0;
    delete[] campaignName;
    campaignName = XmlGetAttribute(document.getElementsByTagName("campaign").item(0), "name");

    DOM_NodeList items = document.getElementsByTagName("item");
    unsigned count = items.getLength();
    // Items past the table's capacity are ignored: a file with 70 items gives a count of 64, so
    // the loop below stays inside campaignItems.
    if (count > static_cast<unsigned>(kCampaignCapacity)) count = kCampaignCapacity;
    campaignItemCount = static_cast<int32_t>(count);
    for (unsigned i = 0; i < count; i++) {
        DOM_Node item = items.item(i);
        CampaignItem& entry = campaignItems[i];
        char* type = XmlGetAttribute(item, "type");
        if (std::strcmp(type, "LEVEL") == 0) entry.kind = 1;
        if (std::strcmp(type, "INFOSCREEN") == 0) entry.kind = 0;
        delete[] type;
        // The slot may still own a name from an earlier read, so it is freed before the new one
        // replaces it; on the first read it is null and nothing happens.
        delete[] entry.file;
        entry.file = XmlGetAttribute(item, "file");
    }
}

void StartCampaign() {
    currentCampaignItem = 0;
    StartCampaignItem();
}

void StartCampaignItem() {
    // An empty campaign has no item to start: stay on the start screen.
    if (currentCampaignItem < 0 || currentCampaignItem >= campaignItemCount) {
        gameState = 0;
        return;
    }
    const CampaignItem& item = campaignItems[currentCampaignItem];
    if (item.kind == 1) {
        LoadLevel(item.file);
    } else if (item.kind == 0) {
        gameState = 4;
    }
}

void NextCampaignItem() {
    // With 3 items, index 2 is the last: the index stays at 2 and only gameState changes.
    if (currentCampaignItem != campaignItemCount - 1) {
        currentCampaignItem++;
        StartCampaignItem();
    } else {
        gameState = 0;
    }
}

void PreviousCampaignItem() {
    if (currentCampaignItem > 0) {
        currentCampaignItem--;
        StartCampaignItem();
    }
}

/*
 * Writes the XML files from the campaign tables: the configuration names the campaign file, the
 * campaign lists levels and screens in play order, and each level file lists its asteroids. Text
 * from the tables passes through Escape before it enters an attribute, and masses pass through
 * Number.
 */
#include "assets/DataFiles.h"

#include <cstdio>

#include "assets/Campaign.h"

namespace {

// Works one character at a time, so an ampersand it has just written is not escaped again.
// Apostrophes pass unchanged, which is valid because the attributes here use double quotes.
std::string Escape(const std::string& text) {
    std::string s;
    for (char c : text) {
        switch (c) {
            case '&': s += "&amp;"; break;
            case '<': s += "&lt;"; break;
            case '>': s += "&gt;"; break;
            case '"': s += "&quot;"; break;
            default: s += c;
        }
    }
    return s;
}

// %g drops trailing zeros, so a mass of 45.0f is written as 45.
std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

}  // namespace

void WriteDataFiles(Output& out) {
    out.Text("data/config.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<config>\n"
             "  <render fullscreen=\"false\" width=\"800\" height=\"600\"/>\n"
             "  <campaign fileName=\"" + Escape(CampaignFile()) + "\"/>\n"
             "</config>\n");

    std::string campaign = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<campaign name=\"" +
                           Escape(CampaignName()) + "\">\n";
    for (const CampaignEntry& entry : CampaignOrder()) {
        // index refers to a different table depending on this flag.
        if (entry.level)
            campaign += "  <item type=\"LEVEL\" file=\"" + Escape(Levels()[entry.index].file) + "\"/>\n";
        else
            campaign += "  <item type=\"INFOSCREEN\" file=\"" + Escape(PictureScreens()[entry.index].file) + "\"/>\n";
    }
    campaign += "</campaign>\n";
    out.Text("data/" + CampaignFile(), campaign);

    for (const LevelSpec& level : Levels()) {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level name=\"" + Escape(level.name) +
                           "\" backgroundTexture=\"" + Escape(level.background) + "\">\n";
        for (const AsteroidSpec& a : level.asteroids)
            text += "  <asteroid mass=\"" + Number(a.mass) + "\" type=\"" + std::to_string(a.type) + "\"/>\n";
        text += "</level>\n";
        out.Text("data/" + level.file, text);
    }
}

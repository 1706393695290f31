// Config.cpp

#include "game/Config.h"

#include "foundation/Xml.h"
#include "game/GameGlobals.h"
#include "game/Log.h"

void ReadConfig() {
    Log("Loading data\\config.xml...");
    DOM_Document document;
    ParseXml(document, "data\\config.xml", false);
    if (!document.isNull()) {
        DOM_Node render = document.getElementsByTagName("render").item(0);
        // Without a render element the defaults stand: a device of 0 x 0
        // could not be made.
        if (!render.isNull()) {
            char* text = XmlGetAttribute(render, "fullscreen");
            fullScreen = ParseBool(text);
            delete[] text;
            screenWidth = XmlGetAttributeInt(render, "width");
            screenHeight = XmlGetAttributeInt(render, "height");
        }
        DOM_Node campaign = document.getElementsByTagName("campaign").item(0);
        if (!campaign.isNull()) {
            char* text = XmlGetAttribute(campaign, "fileName");
            campaignFileName = text;
            delete[] text;
        }
    }
    // The defaults stand in for a file that gave nothing: the log says so.
    Log(document.isNull() ? "not read, defaults used\n" : "DONE!\n");
}

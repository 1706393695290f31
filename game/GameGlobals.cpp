// GameGlobals.cpp

#include "game/GameGlobals.h"

Game* game = nullptr;
String logText;

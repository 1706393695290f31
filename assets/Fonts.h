// Fonts.h - the DejaVu faces the pictures use, by role.

#pragma once

#define QUORVANE_FONT_TITLE "DejaVuSans-Bold.ttf"
#define QUORVANE_FONT_BODY "DejaVuSans.ttf"
#define QUORVANE_FONT_LABEL "DejaVuSansCondensed-Bold.ttf"
#define QUORVANE_FONT_MONO "DejaVuSansMono-Bold.ttf"

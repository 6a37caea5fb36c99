/*
 * Declares the eight scene builders, which registry() ties to scene names and build indices.
 */
#pragma once

namespace scenes {

void buildEntryScene();
void buildLaunchLoadingScene();
void buildLoadingScene();
void buildMainMenuScene();
void buildModeSelectionScene();
void buildGamePlayScene();
void buildCareerModeScene();
void buildDailySpinScene();

}  // namespace scenes

// koVolumeProfileBridge: the price-volume (volume profile) service. Its
// data are the quote library's database items 1 and 9; a reload command of
// the push service tells the symbol's windows with a database notice
// (kind 8) of that item type.
#pragma once

namespace koVolumeProfileBridge {

bool Init(const char* logFolder, int logEncrypt = 0);
void Fini();
bool IsInit();
// dataKind 9: database item 1; 10: database item 9. False for an unknown
// symbol or kind, or before Init.
bool UpdateReLoad(const char* symbol, int exchange, int dataKind);

}  // namespace koVolumeProfileBridge

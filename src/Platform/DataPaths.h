#pragma once

#include <QString>

// Where the program keeps its files, each named once. The data folders sit under the user's data folder
// (XDG_DATA_HOME), the URL cache under the cache folder; tests point those at temporary folders.
namespace DataPaths {

// "Tuvo" under the data folder: the library, downloaded audio, on-device models.
QString dataFolder();
// The library's store file.
QString storeFile();
// Downloaded episode audio.
QString audioFolder();
// On-device speech models.
QString modelsFolder();
// The shared URL cache's disk level.
QString urlCacheFolder();
// Where exports are offered first: the documents folder, or the home folder when there is none.
QString documentsFolder();

} // namespace DataPaths

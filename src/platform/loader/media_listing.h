#pragma once
// The media catalogue as a person reads it: for every picture set its
// pictures' names, for every clip bank each clip's name and duration, and
// for every picture that has a call its call.

#include <filesystem>
#include <string>

#include "platform/app/log.h"

#include "platform/loader/media_catalogue.h"

namespace meadow {

// A JSON document: {"sets": {"objects/animal": ["lion", ...]},
//                   "banks": {"ui": [{"name": "Ui_13", "seconds": 0.08}, ...]},
//                   "calls": {"objects/animal/lion": {"name": "lion", "call": "calls/animal/lion",
//                                                     "seconds": 1.83}},
//    "languages": [{"code": "de", "name": "Deutsch", "overlay": true, "clips": 95}, ...]}
// English is the media folder itself; each other language lists whether
// its overlay in `media_folder` reads and how many clips it gives.
std::string DescribeMedia(const MediaCatalogue& media, const std::filesystem::path& media_folder, Log& log);

}  // namespace meadow

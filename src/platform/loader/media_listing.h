#pragma once
// The media catalogue as a person reads it: for every picture set its
// pictures' names, for every clip bank each clip's name and duration, and
// for every picture that has a call its call.

#include <string>

#include "platform/loader/media_catalogue.h"

namespace meadow {

// A JSON document: {"sets": {"objects/animal": ["lion", ...]},
//                   "banks": {"ui": [{"name": "Ui_13", "seconds": 0.08}, ...]},
//                   "calls": {"objects/animal/lion": {"name": "lion", "call": "calls/animal/lion",
//                                                     "seconds": 1.83}}}
std::string DescribeMedia(const MediaCatalogue& media);

}  // namespace meadow

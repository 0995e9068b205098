//===- ads/AdmodTrackingPermission.h - Asking to track ----------------------===//
//
// Asks for permission to track the person (the system prompt shows the first
// time only) and, once it is granted, writes the advertising identifier to the
// console as "** IDFA: <identifier>". The home screen asks each time it has
// appeared. Returns at once; the answer is handled on the main queue. On a
// system older than 14.5 nothing is asked and the line is written at once.
//
//===----------------------------------------------------------------------===//
#pragma once

class AdmodTrackingPermission {
public:
    static void requestPermission();
};

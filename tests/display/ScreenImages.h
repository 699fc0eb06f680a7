// Reading the images the display tests compare: X window dumps and PNG files.
#ifndef _DISPLAY_TESTS_SCREEN_IMAGES_H
#define _DISPLAY_TESTS_SCREEN_IMAGES_H

#include <testing/TestDriver.h>

#include <string>

// An X window dump as `xwd` writes it: a big-endian header, the window's name, the colour
// map, then the rows. Only true-colour dumps of 32 bits a pixel are read (what a server of
// depth 24 writes); anything else, or a truncated file, is B_BAD_DATA.
status_t ReadXwd(const std::string& data, PixelImage* image);
status_t ReadPng(const char* path, PixelImage* image);

// The number of pixels where either image differs from the other by more than `tolerance`
// in some channel; pixels outside the smaller image all count.
int32 CountDifferences(const PixelImage& first, const PixelImage& second, int32 tolerance);

#endif // _DISPLAY_TESTS_SCREEN_IMAGES_H

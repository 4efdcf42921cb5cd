// The thirteen pictures built into the program, added to the image list in catalogue order.
#pragma once

class TDXImageList;

void LoadPictures(TDXImageList& list);

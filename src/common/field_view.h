// The part of the field that the field window shows: its coordinate system in field
// units (left, top, width, height). The window maps this rectangle onto its client
// area; zoom changes the width and height, panning the left and top.
#pragma once

struct FieldView {
  double ScaleLeft = 0;
  double ScaleTop = 0;
  double ScaleWidth = 16000;
  double ScaleHeight = 12000;
};

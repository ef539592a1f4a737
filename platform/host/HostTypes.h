#pragma once

// Small value types of the host layer: points and rectangles in view points,
// and the interface orientations the status bar and the held device use.

namespace host {

struct CGPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct CGSize {
    float width = 0.0f;
    float height = 0.0f;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
};

inline CGRect CGRectMake(float x, float y, float width, float height)
{
    CGRect r;
    r.origin.x = x;
    r.origin.y = y;
    r.size.width = width;
    r.size.height = height;
    return r;
}

/// The four ways the handheld can be held; the numbers are the platform's.
enum UIInterfaceOrientation {
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    /// Home button on the right.
    UIInterfaceOrientationLandscapeRight = 3,
    /// Home button on the left.
    UIInterfaceOrientationLandscapeLeft = 4,
};

/// Size of the portrait view, in points (one point is one pixel).
const int kViewWidth = 320;
const int kViewHeight = 480;
/// Size of the landscape picture the user sees.
const int kLandscapeWidth = 480;
const int kLandscapeHeight = 320;

} // namespace host

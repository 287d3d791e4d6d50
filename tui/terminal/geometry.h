// Points and rectangles in screen cells; a rectangle's b corner is exclusive.
#pragma once

namespace tui {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point, Point) = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Rect {
    Point a, b;
    Rect() = default;
    Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    Rect(Point pa, Point pb) : a(pa), b(pb) {}
    friend bool operator==(const Rect&, const Rect&) = default;

    int width() const { return b.x - a.x; }
    int height() const { return b.y - a.y; }
    Point size() const { return {width(), height()}; }
    // An inverted rectangle counts as empty too, though its width or height is then negative.
    bool empty() const { return a.x >= b.x || a.y >= b.y; }
    // With b exclusive, (0, 0, 80, 25) holds (79, 24) but not (80, 24).
    bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    Rect moved(int dx, int dy) const { return {a.x + dx, a.y + dy, b.x + dx, b.y + dy}; }
    // Negative amounts shrink, with no stop at zero: width 3 grown by -2 becomes -1, which empty()
    // reports.
    Rect grown(int dx, int dy) const { return {a.x - dx, a.y - dy, b.x + dx, b.y + dy}; }
    Rect intersection(const Rect& r) const {
        Rect out(a.x > r.a.x ? a.x : r.a.x, a.y > r.a.y ? a.y : r.a.y, b.x < r.b.x ? b.x : r.b.x,
                 b.y < r.b.y ? b.y : r.b.y);
        // Without overlap the corners cross, as x 0 to 4 against 6 to 9 gives a.x 6 and b.x 4;
        // returning the zero rectangle keeps width and height from going negative.
        if (out.empty()) return {};
        return out;
    }
};

}  // namespace tui

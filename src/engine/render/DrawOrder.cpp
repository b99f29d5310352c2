/*
 * Works out the sequence in which commands are drawn, and checks that a command's ranges and
 * indices can be followed. Sorting a list of indices leaves the commands where they are, so their
 * vertex and index ranges need no change.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/DrawList.h"

namespace eng
{

namespace
{

float SortZ(float z) { return std::isnan(z) ? 0.0f : z; } // NaN would break the sort's ordering

} // namespace

void DrawOrder(const DrawList& list, std::vector<std::uint32_t>& out)
{
    const std::vector<DrawCommand>& cmds = list.Commands();
    out.resize(cmds.size());
    // Start from 0, 1, 2 and so on, so that the sort only permutes valid command indices.
    std::iota(out.begin(), out.end(), 0u);
    // The keys make a total order, so the unstable sort is deterministic, and it needs no buffer per frame.
    std::sort(out.begin(), out.end(),
              [&cmds](std::uint32_t a, std::uint32_t b)
              {
                  const float za = SortZ(cmds[a].z);
                  const float zb = SortZ(cmds[b].z);
                  if (za != zb) return za > zb;
                  if (cmds[a].order != cmds[b].order) return cmds[a].order < cmds[b].order;
                  // Commands() also hands out mutable commands, so two may end up with the same
                  // order value; the index then settles the tie.
                  return a < b;
              });
}

std::vector<std::uint32_t> DrawOrder(const DrawList& list)
{
    std::vector<std::uint32_t> out;
    DrawOrder(list, out);
    return out;
}

bool IsCommandValid(const DrawList& list, std::uint32_t commandIndex)
{
    if (commandIndex >= list.Commands().size()) return false;
    const DrawCommand& c = list.Commands()[commandIndex];
    // Widened before adding, so that on a 64-bit build a huge first plus count cannot wrap round
    // to a small end.
    const std::size_t vertexEnd = static_cast<std::size_t>(c.firstVertex) + c.vertexCount;
    const std::size_t indexEnd = static_cast<std::size_t>(c.firstIndex) + c.indexCount;
    if (vertexEnd > list.Vertices().size() || indexEnd > list.Indices().size()) return false;
    // Indices are taken three to a triangle; a count of 0 passes.
    if (c.indexCount % 3 != 0) return false;
    for (std::size_t i = c.firstIndex; i < indexEnd; ++i)
    {
        // Indices count from firstVertex, so a quad's 0 to 3 fit a vertexCount of 4 wherever its
        // vertices start.
        const int v = list.Indices()[i];
        if (v < 0 || static_cast<std::uint32_t>(v) >= c.vertexCount) return false;
    }
    return true;
}

} // namespace eng

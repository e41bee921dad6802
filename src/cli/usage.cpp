/*
 * Holds the help texts of the command line as raw string literals and prints the one it is given.
 * Each text function returns a view of a literal with static storage, so nothing is built or
 * freed, the views stay valid for the whole run and calls may come in any order. The texts lean on
 * one another: the main one explains the interchange format and the layer options, the optimize
 * one explains arcs, cut order and directions, and the info and run texts point there. Nothing
 * ties the wording to the parsing code, so a changed option, step name or exit status must be
 * changed here by hand.
 */
#include "cli/usage.hpp"

#include "common/console.hpp"

namespace dxfclean::cli {

// The exit statuses are typed out as numbers and have to agree with the constants in usage.hpp: 0,
// 1, 2, 3 and 130. The last two listed follow the shell convention of 128 plus the signal number,
// so SIGINT (2) gives 130 and SIGTERM (15) gives 143. The rules for layer patterns and the form of
// the interchange format are spelled out in this text alone; the other texts rely on it, so taking
// them out here would leave those references empty.
std::string_view main_help() {
    // Everything between the delimiters is output as it stands: quotes need no escape, and the
    // line breaks and indentation typed here are what the user sees, so reformatting the source
    // changes the help. The text begins right after the opening parenthesis so that no blank line
    // comes first. A closing parenthesis directly followed by a double quote would end the literal
    // early; the JSON samples in these texts avoid that pair, and a text that needs it must use a
    // raw string with a delimiter of its own.
    return R"(Usage: dxfclean-cli COMMAND [OPTIONS] ARGS...

Cleans messy 2D DXF drawings into clean outlines, without a display.

Commands:
  info [--verbose] [LAYER OPTIONS] FILE...
                                    paths, points, bounding box and read time of each file
  run [--steps STEP,...] [--extents MINX,MINY,MAXX,MAXY] [--report FILE.json]
      [--tolerance DIST] [--gap DIST] [--arcs] [--fit-arcs DIST] [--verbose] [--cut-order]
      [--direction SENSE] [--by-layer] [--keep-layers] [LAYER OPTIONS] IN OUT
                                    runs single cleanup steps in the given order
  optimize [-o DIR] [-j N] [--json] [--format dxf,svg,json] [--require-closed]
           [--tolerance DIST] [--gap DIST] [--arcs] [--fit-arcs DIST] [--verbose] [--cut-order]
           [--direction SENSE] [--by-layer] [--keep-layers] [LAYER OPTIONS]
           FILE_OR_FOLDER...
                                    the full optimisation of every DXF file found

Files ending in .dxf are read and written as DXF, files ending in .json in the interchange format
  {"paths": [{"points": [[x, y], ...], "closed": true, "layer": "CUT", "color": 1}, ...],
   "overlaps": [[[x, y], [x, y]], ...]}
whose numbers read back exactly; "color" is a colour index 1 to 255 or "#rrggbb", and a path
without "layer" or "color" is on layer "0" in colour 7.

Layer options (info, run, optimize):
  --include-hidden         also read what the CAD program does not draw: entities on layers that
                           are off or frozen, invisible ones, and those of invisible references or
                           references on frozen layers (left out and counted as "hidden" by default)
  --layers PATTERN,...     keep only the paths on matching layers
  --exclude-layers PATTERN,...
                           leave out the paths on matching layers
Patterns ignore case and take * and ?; the paths left out are counted as "excluded".

A file that fails gives one line "FILE: reason" on standard error. --verbose also shows the
import's console lines, the run's error lines and the failure traces there.

Run "dxfclean-cli COMMAND --help" for the options of a command,
"dxfclean-cli --version" for the version.

Exit status: 0 success, 1 some file failed, 2 wrong usage, 3 open paths or overlaps left
(optimize --require-closed), 130 interrupted (Ctrl+C), 143 stopped by SIGTERM.
)";
}

// The main text shortens the three layer options to "[LAYER OPTIONS]", while this synopsis and
// those of run and optimize spell them out. A new layer option therefore has to be added to three
// synopses and to the list in main_help, where its meaning is explained. Status 3 is missing from
// the list below because open paths are only counted by this command and do not make it fail.
std::string_view info_help() {
    // The quoted fragments in the text are pieces of one output line. Put together, the samples
    // read "layers: CUT 12 (open 0), ENGRAVE 3 (open 3), hidden: construction 7": 15 paths, of
    // which the 12 on CUT are closed and the 3 on ENGRAVE are open. The two counts that may follow
    // the layers have different units, entities for hidden and paths for excluded, so they must
    // not be added up, and the wording has to keep naming the unit of each.
    return R"(Usage: dxfclean-cli info [--verbose] [--include-hidden] [--layers PATTERN,...]
                         [--exclude-layers PATTERN,...] FILE...

For each .dxf or .json file prints the number of paths (closed, open), the number of points,
the bounding box and the time taken to read it; for a .dxf file also the entities import
leaves out (TEXT, HATCH, ...), by type, where there are any, with the block references it
could not expand ("INSERT of a missing block", "nesting beyond 10 levels"). When the paths lie
on layers other than "0" the line names them with their paths and open paths
(as in: layers: CUT 12 (open 0), ENGRAVE 3 (open 3)), then what was left out as hidden
(", hidden: construction 7", entities) and by --layers or --exclude-layers (", excluded: ...",
paths). --include-hidden, --layers and --exclude-layers as for dxfclean-cli --help.
A file that cannot be read gives one line "FILE: reason" on standard error; --verbose also
shows the import's console lines and the failure's trace there.
Exit status: 0 when every file was read, 1 otherwise, 2 on wrong usage.
)";
}

// The step list in this text mirrors step_table in steps.cpp: the same 14 names, with "=TOL" on
// just the two rows that take a tolerance. parse_one sends the user here when it meets an unknown
// step, so a row added to the table needs its line here as well. The order of the numbers after
// --extents must likewise match parse_extents. A step's own tolerance may be 0, as parse_one
// accepts it, whereas --tolerance and --gap are documented as greater than 0.
std::string_view run_help() {
    // The numbers in the sample report fit together and should stay so: 34 paths are 30 closed
    // plus 4 open. The entry under "steps" shows the members in the order add_steps writes them,
    // name, seconds, paths and changes. For "overlaps", null and 0 differ: null stands for no
    // search result, as an unset StepState::overlaps does, and 0 for a search that found nothing.
    // With the default gap of 2 the factors listed at --gap give joining rounds at 0.1, 0.5, 1 and
    // 2.
    return R"(Usage: dxfclean-cli run [--steps STEP,...] [--extents MINX,MINY,MAXX,MAXY]
                        [--report FILE.json] [--tolerance DIST] [--gap DIST] [--arcs]
                        [--fit-arcs DIST] [--verbose] [--cut-order]
                        [--direction outer-cw|outer-ccw] [--by-layer] [--keep-layers]
                        [--include-hidden] [--layers PATTERN,...]
                        [--exclude-layers PATTERN,...] IN OUT

Reads IN (.dxf or .json), runs the steps in the order given and writes OUT (.dxf or .json).
Without --steps the drawing is only converted. --steps may be given more than once.
On a terminal, a run that has taken a second shows each step as it starts on standard error.
--report writes what the steps did as JSON, also when a step failed:
  {"input": IN, "output": OUT, "ok": true, "steps": [{"name": "pass1", "seconds": 0.01,
   "paths": 812, "changes": {"reversals_removed": 3}}, ...], "paths": 34, "closed": 30,
   "open": 4, "overlaps": 2, "tolerance": 0.05, "gap": 2, "unit": "mm"}
"clean" reports its six steps; "overlaps" is null until check_overlap runs; a failed run has
"ok": false and "error", and its failing step "failed": true. "tolerance" and "gap" are the
values the steps work with (the tolerance derived from the drawing as read unless given),
"unit" the length unit of a DXF IN that states one. After a step "order" (or "clean" with
--cut-order or --direction) the report also has "travel": {"before": ..., "after": ...}, the
rapid moves between cuts in drawing units, in file order before the first such step and after
the last.
With --fit-arcs and a .dxf OUT it also has
  "fit_arcs": {"distance": 0.01, "vertices_before": 5120, "vertices_after": 812}.

Options:
  --tolerance DIST  the drawing tolerance of pass1 to pass4 (also inside clean), a number > 0
                    in drawing units (default: derived from the drawing's size as each starts)
  --gap DIST        the largest gap pass5 bridges, a number > 0 in drawing units (default 2):
                    it joins at DIST x 0.05, 0.25, 0.5 and 1 and closes paths within DIST
  --arcs            a .dxf OUT writes arcs as arcs (see dxfclean-cli optimize --help)
  --fit-arcs DIST   a .dxf OUT fits its paths with lines and arcs within DIST (see
                    dxfclean-cli optimize --help)
  --verbose         the import's console lines, the steps' error lines and failure traces on
                    standard error
  --cut-order       "clean" ends with the step order
  --direction SENSE the senses of closed paths in the step order (and in "clean", which then
                    ends with it): outer-cw or outer-ccw (see dxfclean-cli optimize --help)
  --by-layer        "clean" and check_overlap work on each layer as a drawing of its own
  --keep-layers     a .dxf OUT keeps the paths' layers and colours (a .json OUT always does)
  --include-hidden, --layers, --exclude-layers: see dxfclean-cli --help; the report then
                    also has "hidden" and "excluded", by layer, where there are any

Steps:
  pass1                   reversal removal
  pass2                   duplicate path removal
  pass3                   end-overlap trimming
  pass4                   tiny open path removal, then covered path removal
  pass4_skip_tiny         covered path removal only
  pass5                   open path joining and closing, spike removal, self-crossing splitting
  merge_openpath=TOL      one joining round at gap tolerance TOL
  remove_online=TOL       one covered path search at tolerance TOL
  remove_spike            spike removal
  check_selfintersection  self-crossing splitting
  clean                   the six pass steps of the optimisation: pass1, pass2, pass3,
                          pass4_skip_tiny, pass5, pass4
  closed_only             deletes every open path; the extents are recomputed from what is left
  check_overlap           finds the remaining overlaps; written as "overlaps" to a .json OUT
  order                   the cut order (see --cut-order of dxfclean-cli optimize --help),
                          with the senses of --direction when given

check_overlap works from the extents of the drawing as read from IN (kept through the passes,
as the preview window keeps them), or from --extents when given; after closed_only from the
extents of the paths left (all 0 when none is left).

A drawing whose extent is too large to be a finite number is refused before any step.
A failing step stops the run: OUT is not written, one line "IN: step STEP failed: reason"
goes to standard error, the report (with --report) holds the error, and the exit status is 1.
Ctrl+C or SIGTERM stops the step in progress; nothing is written.
Exit status: 0 success, 1 failure, 2 wrong usage, 130 interrupted (143 by SIGTERM).
)";
}

// The full definitions of --arcs, --fit-arcs, --cut-order and --direction stand in this text, and
// run_help refers to them by name, so an edit here changes what is documented for both commands.
// In the synopsis --require-closed takes its patterns only when they are attached with '='. The
// output names contain characters outside ASCII, so the encoding the source is saved and compiled
// in decides which bytes reach the terminal.
std::string_view optimize_help() {
    // Some figures in the text, worked through: a drawing whose larger side is 500 gets a default
    // tolerance of 500 / 10000 = 0.05, and below a side of 1 the floor of 0.0001 takes over. With
    // --fit-arcs 0.01 an arc becomes a line when it bulges less than 0.0001 and also turns less
    // than 0.1 degree. For --direction what counts is how many closed paths lie around a path:
    // with outer-cw an outline (0 around it) runs clockwise, a hole in it (1) counter-clockwise,
    // and an island in that hole (2) clockwise again.
    return R"(Usage: dxfclean-cli optimize [-o DIR] [-j N] [--json] [--format LIST]
                             [--require-closed[=PATTERN,...]] [--tolerance DIST] [--gap DIST]
                             [--arcs] [--fit-arcs DIST] [--verbose] [--cut-order]
                             [--direction outer-cw|outer-ccw] [--by-layer] [--keep-layers]
                             [--include-hidden] [--layers PATTERN,...]
                             [--exclude-layers PATTERN,...] FILE_OR_FOLDER...

Collects the DXF files named or found in the folders (recursively, hidden names skipped), runs
the optimisation on each and saves "<name>[最適化済み].dxf" (or what --format asks for) beside
the source or in DIR. In DIR the folders below each named folder are mirrored ("optimize -o out
drawings" writes out/sub/part[最適化済み].dxf for drawings/sub/part.dxf); a file named itself
goes to DIR.
When two files would write the same output, the first one that can be read takes it and the
other fails. Files named "...[最適化済み].dxf" are outputs of an earlier run and are skipped.
A source file is never written over. A file that fails leaves no output at all.

Options:
  -o, --output DIR   folder for the outputs (created when missing, like its subfolders)
  -j, --jobs N       files processed at once (default: the number of processors)
  --json             one JSON object per file on standard output; other lines go to standard error
  --format LIST      what to write, comma-separated, in this order (default: dxf):
                       dxf   "<name>[最適化済み].dxf", lines and light-weight polylines (R2010)
                       svg   "<name>[最適化済み].svg" for laser software: one path per polyline,
                             closed black, open red, no fill, y up, width and height in mm
                             from the drawing's $INSUNITS (millimetres when it has none)
                       json  "<name>[最適化済み].json", the interchange format with the overlaps
  --require-closed   exit status 3 when a saved file still has open paths or overlaps
  --require-closed=PATTERN,...
                     the same, counting only the open paths and overlaps of matching layers
  --by-layer         each layer is cleaned as a drawing of its own: no pass compares, trims,
                     joins or removes across layers (an engraving line lying on a cut line
                     stays), overlaps are looked for within each layer, and every layer uses
                     the tolerance of the whole drawing; layers come out in the order of their
                     first path
  --keep-layers      DXF outputs put each path on its layer (the LAYER table holds every layer
                     written with its colour; a path in another colour than its layer's carries
                     its own), SVG outputs hold one Inkscape layer group per layer and stroke
                     each path in its colour (7 as black) instead of closed black, open red
  --include-hidden, --layers, --exclude-layers: see dxfclean-cli --help
  --tolerance DIST   the drawing tolerance of passes 1 to 4, a number > 0 in drawing units
                     (default: 1/10000 of the drawing's larger side, at least 0.0001)
  --gap DIST         the largest gap joining and closing bridge, a number > 0 in drawing units
                     (default 2): joining tries DIST x 0.05, 0.25, 0.5 and 1, closing DIST
  --arcs             DXF and SVG outputs write the arcs in the paths as arcs: every run of 3 or
                     more chords of equal length turning by equal angles of at most 11 degrees
                     the same way, all on one circle (what flattening made of arcs and circles),
                     becomes LWPOLYLINE bulges or SVG arc commands of at most a half circle
                     each; the vertices kept are points of the path; polygons stay polygons.
                     JSON outputs are the same either way.
  --fit-arcs DIST    DXF and SVG outputs rewrite every path as lines and arcs (LWPOLYLINE
                     bulges, SVG arc commands) within DIST, a number > 0 in drawing units; wins
                     over --arcs. The bound: every point of the path lies within DIST of the
                     written curve, and the curve within DIST of the path, except that beside a
                     chord it may bulge out by as much more as the circle through the chord and
                     the point before or after it does, where the chord's end between them turns
                     less than 20 degrees (so an arc flattened into chords comes back as the
                     arc). A point turning 20 degrees or more stays a corner; between
                     corners the pieces meet in the same direction (biarcs), straight stretches
                     stay lines, an arc is at most a half circle, and one bulging less than
                     DIST/100 and turning less than 0.1 degree is a line. Closed paths stay
                     closed and start where they did, open paths keep their ends exactly, and
                     the paths, their order and the JSON output are the same either way.
  --verbose          the import's console lines, the run's error lines and failure traces on
                     standard error
  --cut-order        after the passes, puts the paths in an order fit for a cutter that cuts in
                     file order: whatever lies inside a closed path (all its points inside or on
                     it) comes before it, at any depth of nesting; the cutter starts at the
                     lower-left corner of the drawing's extents and the rapid moves between
                     cuts are kept short; a closed path starts at the vertex where the cutter
                     arrives, an open path at its nearer end. Shapes never change, only the
                     order, where each path starts and which way it runs.
  --direction SENSE  after the passes, closed paths inside an even number of closed paths (outer
                     contours) run clockwise with outer-cw, counter-clockwise with outer-ccw, and
                     those inside an odd number (holes) the other way; open paths stay as they
                     are. outer-cw (holes counter-clockwise) is the usual sense for plasma
                     cutting and climb milling. Without it every path keeps its sense.

Per file one line: paths before and after, closed and open paths after, overlaps remaining,
seconds taken; for a file that failed "FILE: failed: reason" on standard error (a JSON line
has "ok": false and the reason as "error"). On a terminal, a file that has taken a second
shows each step as it starts on standard error, e.g. FILE: pass3 (4.2 s), with --by-layer
also the layer it cleans, FILE: pass3 (layer CUT, 4.2 s). A JSON line also has
"steps": what each pass step did, e.g.
  {"name": "pass1", "seconds": 0.01, "paths": 812, "changes": {"reversals_removed": 3}},
then "tolerance" and "gap", the values used (the tolerance derived from the drawing as read
unless given), and "unit", the drawing's length unit when its file states one ("mm", "in", ...),
and where there are any "hidden": {"construction": 7} (entities the CAD program does not draw,
by layer) and "excluded": {"ENGRAVE": 12} (paths left out by --layers or --exclude-layers).
With --fit-arcs and a DXF or SVG output it also has "fit_arcs": {"distance": 0.01,
"vertices_before": 5120, "vertices_after": 812}, the vertices of the paths as held and as
written. With --cut-order or --direction it also has "travel": {"before": 5893.2, "after": 1300.5}, the
rapid moves between cuts in drawing units, in file order before the last step and after it.
Ctrl+C or SIGTERM stops cleanly: no new file starts, and the files in progress stop within
about a second and are not saved; a second signal stops at once unless a file is being written.

Exit status:
  0    every file optimised and saved
  1    some file failed (not read, not cleaned or not saved); wins over 3
  2    wrong usage
  3    with --require-closed: every file saved, but some still has open paths or overlaps
  130  interrupted (Ctrl+C)
  143  stopped by SIGTERM
)";
}

// The view is taken by value, so shortening it below moves only this local end and leaves the
// literal and the caller's view as they were. The characters are not copied here, which means that
// a caller passing something other than one of the help texts must keep its buffer alive until the
// call returns.
void print_help(std::string_view text) {
    // The closing delimiter of each help text stands on a line of its own, so the text ends in a
    // newline, which is taken off before printing. Just one is removed: a text ending in two would
    // keep the first. The test for an empty text has to come first, because back() on an empty
    // view is undefined.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    // The whole text goes to the console in a single call, with its inner line breaks still in it;
    // an empty text is passed on as it is.
    console::line(text);
}

}  // namespace dxfclean::cli

/*
 * Plays a script of steps on one drawing without a window. RunFill builds the scene, opens or
 * creates the drawing, splits the script at semicolons and hands each step to RunStep, which turns
 * picture pixels into screen points and feeds them to the paint controller as strokes. Tasks are
 * waited for by stepping frames, so a step is over before the next begins. An unreadable step
 * throws, which ends the run with status 1, while a refused stroke is only reported.
 */
#include "app/FillCommand.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/DrawingCoordinates.h"
#include "app/FrameAwait.h"
#include "app/OwnDrawing.h"
#include "app/ScreenLayout.h"
#include "engine/graphics/Texture2D.h"
#include "engine/platform/FrameLoop.h"
#include "engine/storage/PersistentData.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/data/ColorDescriptor.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/UtilitiesPixel.h"
#include "tessery/other/UtilitiesRegion.h"

namespace tessery::app {

namespace {

// Cuts blanks from both ends: "  undo " starts at 2 and ends at 5, so 5 - 2 + 1 = 4 characters
// stay. Text with nothing but blanks gives an empty string.
std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\n");
    if (begin == std::string::npos) return "";
    return s.substr(begin, s.find_last_not_of(" \t\n") - begin + 1);
}

// Parts that are blank are dropped, so "undo;; redo;" gives two steps and a closing semicolon does
// no harm.
std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, separator);)
        if (!Trim(part).empty()) parts.push_back(Trim(part));
    return parts;
}

// Takes a share from 0 to 1 and keeps two decimals: 0.125 becomes "12.50%".
std::string Percent(float share) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    out << share * 100.f << "%";
    return out.str();
}

constexpr const char* kStepForms =
    "use 'tap X Y #RRGGBB', 'stroke X1 Y1 X2 Y2 ... #RRGGBB', 'brush NAME', 'undo' or 'redo'";

// Only builds the exception; the caller throws it.
std::invalid_argument BadStep(const std::string& step) {
    return std::invalid_argument("cannot read the step '" + step + "': " + kStepForms);
}

// Sets the colour on the brush selected at this moment, which is why RunStep does it anew for
// every tap and stroke.
void SetBrushColor(ScreenLayout& layout, engine::Color32 color) {
    auto descriptor = std::make_shared<ColorDescriptor>();
    descriptor->isColor = true;
    descriptor->color = color;
    layout.brushFactory->SelectedBrush()->brushAsset->SetPrefferedColor(descriptor);
}

// The picture points of a tap or stroke step, then its colour.
std::vector<engine::Vector2Int> ReadPoints(const std::string& step, std::istringstream& in, engine::Color32& color) {
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    // Pairs of numbers and one colour make an odd count of at least three: "10 20 30 40 #FF0000"
    // has five words and gives two points.
    if (words.size() < 3 || words.size() % 2 == 0 || !engine::ParseHtmlColor(words.back(), color)) throw BadStep(step);
    std::vector<engine::Vector2Int> points;
    // The bound stops short of the last word, which is the colour.
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        size_t usedX = 0, usedY = 0;
        // stoi throws invalid_argument for no number and out_of_range for one too large; both are
        // logic errors and become the same message.
        try {
            points.push_back({std::stoi(words[i], &usedX), std::stoi(words[i + 1], &usedY)});
        } catch (const std::logic_error&) {
            throw BadStep(step);
        }
        // stoi stops at the first character it cannot use, so "12px" would pass as 12. Comparing
        // the characters used, 2, with the length, 4, rejects it.
        if (usedX != words[i].size() || usedY != words[i + 1].size()) throw BadStep(step);
    }
    return points;
}

// Carries out one step and prints its line. It returns only when the step is finished, and throws
// when the step cannot be read.
void RunStep(const std::string& step, ScreenLayout& layout) {
    auto& paint = *layout.paintController;
    std::istringstream in(step);
    std::string verb;
    in >> verb;
    if (verb == "undo" || verb == "redo") {
        // Counted before the call, since undoing and redoing change these stacks; zero means there
        // was nothing to do.
        const size_t before = verb == "undo" ? paint.strokesToUndo()->size() : paint.strokesToRedo()->size();
        AwaitByStepping(verb == "undo" ? paint.UndoAsync() : paint.RedoAsync());
        std::cout << step << ": " << (before > 0 ? "done" : "nothing to " + verb) << "\n";
        return;
    }
    if (verb == "brush") {
        std::string name, rest;
        // A brush name is a single word, so anything after it makes the step unreadable.
        if (!(in >> name) || in >> rest) throw BadStep(step);
        try {
            layout.brushFactory->SelectBrush(name);
        } catch (const std::exception&) {
            throw std::invalid_argument("there is no brush '" + name + "' in the brush catalogue");
        }
        std::cout << step << ": selected\n";
        return;
    }
    if (verb != "tap" && verb != "stroke") throw BadStep(step);
    engine::Color32 color;
    const auto points = ReadPoints(step, in, color);
    // A tap has exactly one point, whereas a stroke may have one or more.
    if (verb == "tap" && points.size() != 1) throw BadStep(step);
    SetBrushColor(layout, color);

    // The first point starts the stroke. A refusal is not an error: the script goes on with the
    // next step.
    if (!paint.ProccessStrokeCreation(ScreenPointOfPicturePixel(paint, points[0].x, points[0].y))) {
        std::cout << step << ": refused\n";
        return;
    }
    // A drag: a frame between movements, as a finger gives them.
    for (size_t i = 1; i < points.size(); ++i) {
        engine::FrameLoop::Step(kScriptedFrame);
        paint.ProccessStrokePoint(ScreenPointOfPicturePixel(paint, points[i].x, points[i].y));
    }
    // Waits for the stroke to end, so the fill reported below is complete and a following undo
    // finds it.
    AwaitByStepping(paint.ProccessTheEndOfTheStroke());
    auto brush = layout.brushFactory->SelectedBrush();
    // Only a flood fill leaves a mask of filled pixels to measure; for other brushes the number of
    // points is reported.
    if (auto bucket = std::dynamic_pointer_cast<FloodFillBrush>(brush)) {
        const float share =
            UtilitiesRegion::AreaNormalizedSize(bucket->blackAndWhiteAlphaFilledColors, UtilitiesPixel::FILLED);
        std::cout << step << ": accepted, filled " << Percent(share) << "\n";
    } else {
        std::cout << step << ": accepted, " << points.size() << (points.size() == 1 ? " point" : " points") << "\n";
    }
}

}  // namespace

// The options are written during the parse, so they must outlive it. Tolerance, expand and close
// gaps have no default here and stay unset unless given.
CLI::App* AddFillCommand(CLI::App& cli, FillOptions& o) {
    auto* fill = cli.add_subcommand("fill", "colour one of your own drawings from a script, headless");
    fill->add_option("--art", o.art, "the line art (PNG or JPEG), stored as NAME the first time")->required();
    fill->add_option("--name", o.name, "the drawing's name")->required();
    fill->add_option("--data-dir", o.dataDir, "the data directory holding your drawings")->required();
    fill->add_option(
            "--steps", o.steps,
            "'tap X Y #RRGGBB', 'stroke X1 Y1 X2 Y2 ... #RRGGBB', 'brush NAME', 'undo' and 'redo', separated by ';'")
        ->required();
    fill->add_option("--tolerance", o.tolerance, "how grey a pixel may be and still be paper (0-255)")
        ->check(CLI::Range(0, 255));
    fill->add_option("--expand", o.expand, "pixels the colour reaches under the lines")->check(CLI::Range(0, 16));
    AddCloseGapsOption(*fill, o.closeGaps);
    fill->add_option("--composite", o.composite, "write the finished picture here (PNG)");
    return fill;
}

int RunFill(const FillOptions& options) {
    engine::PersistentData::SetPath(options.dataDir);
    ScreenLayout layout = ScreenLayout::Build();
    int status = 0;
    try {
        layout.databaseController->Initialize();
        auto item = OpenOrCreateOwnDrawing(*layout.databaseController, options.art, options.name);
        // Being optional values, they tell 0 from not given: "--tolerance 0" is applied, and
        // without the option the drawing keeps its own value. All three must be set before the
        // controller is initialised with the item.
        if (options.tolerance) item->tolerance = *options.tolerance;
        if (options.expand) item->expandSize = *options.expand;
        if (options.closeGaps) item->closeGaps = *options.closeGaps;
        AwaitByStepping(layout.paintController->InitializeAsync(item));
        layout.paintController->Show();
        // A step that throws skips everything below, including the composite and LeaveDrawing.
        for (const auto& step : Split(options.steps, ';')) RunStep(step, layout);
        // Let the last splash finish so the saved thumbnail shows the final colours.
        for (int i = 0; i < 90; ++i) engine::FrameLoop::Step(kScriptedFrame);
        if (!options.composite.empty()) {
            auto picture = layout.paintController->GenerateModfifiedDrawingTexture();
            const auto png = picture->EncodeToPNG();
            // The texture was needed only for encoding and is released before the file is written.
            engine::Destroy(picture);
            std::ofstream out(options.composite, std::ios::binary);
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            // One check is enough for a file that could not be opened too, since the stream is
            // then already in a failed state.
            if (!out) throw std::runtime_error("cannot write " + options.composite);
        }
        LeaveDrawing(*layout.paintController);
    } catch (const std::exception& e) {
        std::cerr << "tessery fill: " << e.what() << "\n";
        status = 1;
    }
    // Outside the try block, so the scene is taken down after a failure as well.
    layout.Destroy();
    return status;
}

}  // namespace tessery::app

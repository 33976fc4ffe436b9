-- Wickmere: the sample game built with the engine. A yard under an open sky, a tower of two
-- rooms, a ledger to read up close, and the tower's roof out in the rain; dusk falls on the yard
-- once the roof has been seen. It is test data and a demonstration of the script interface,
-- compiled at build time into morvaneth.qr; its pictures are drawn by the generator beside it.

local ROOM, NODE, ZOOM, SPOT = 2000, 2001, 2002, 2003
local SHOW_TEXT, CALL_LUA, ZOOM_OUT = 30, 31, 32
local CHOICE = 2007
local MENU_KEY_PICTURE = 3008
local ZOOM_TEXTURE = 2002
-- Weather switches and the ambience keys of sky, clouds and face tint.
local CLEAR_SKY, RAIN = 1030, 1032
local AMBIENCE_SKY, AMBIENCE_CLOUDS, AMBIENCE_TINT = 1042, 1043, 1044
local DUSK = 317
-- Pointer shapes: every one draws cursor_def.tga until a game loads its own with qrCursor.
local HOVER_LOOK, HOVER_WALK = 21, 24

qrInit()

local function faces(prefix)
  for face = 1, 6 do
    qrTexture(face, prefix .. "_" .. face .. ".jpg")
  end
end

-- A spot on the node or zoom being defined. Rectangles of node spots are in pixels of their cube
-- face (0..1024); those of zoom spots in the close-up's own grid: x its 800 pixel columns, y its
-- rows stretched by about 1.06 and starting at -14 (the engine widens the picture to the scene).
local function spot(name, x, y, w, h, face, kind, arg, hover)
  qrCreate(SPOT, name)
  qrPlace(x, y, w, h, face)
  qrOnClick(kind, arg, "")
  qrOnHover(hover or HOVER_LOOK)
end

-- The yard --------------------------------------------------------------------------------------

qrCreate(ROOM, "wickmere_yard")
qrBegin(ROOM)
qrOnEnter("enter_yard")

qrCreate(NODE, "yard_gate")
qrBegin(NODE)
faces("yard")
spot("tower_door", 462, 520, 100, 180, 1, ROOM, "wickmere_tower", HOVER_WALK)
spot("signpost", 440, 560, 160, 200, 3, CALL_LUA, "at_signpost")
qrEnd(NODE)

qrCreate(CHOICE, "signpost_choice")
qrChoiceAdd("Read the signpost", "read_signpost")
qrChoiceAdd("Knock on the tower door", "knock_on_door")
qrChoiceAdd("Leave it be", "leave_signpost")

qrEnd(ROOM)

-- The tower -------------------------------------------------------------------------------------

qrCreate(ROOM, "wickmere_tower")
qrBegin(ROOM)
qrOnEnter("enter_tower")
qrTimerCreate(1, 8, "tower_draught")

qrCreate(NODE, "tower_hall")
qrBegin(NODE)
faces("hall")
spot("yard_door", 400, 380, 224, 644, 1, ROOM, "wickmere_yard", HOVER_WALK)
spot("desk_arch", 380, 300, 264, 724, 3, NODE, "tower_desk", HOVER_WALK)
spot("roof_stair", 400, 340, 224, 684, 4, ROOM, "wickmere_roof", HOVER_WALK)
qrEnd(NODE)

qrCreate(NODE, "tower_desk")
qrBegin(NODE)
faces("desk")
spot("ledger", 420, 590, 180, 60, 1, ZOOM, "desk_ledger")
spot("blue_lamp", 660, 490, 80, 150, 1, CALL_LUA, "touch_lamp")
spot("hall_arch", 380, 300, 264, 724, 2, NODE, "tower_hall", HOVER_WALK)
qrEnd(NODE)

qrCreate(ZOOM, "desk_ledger")
qrBegin(ZOOM)
qrTexture(ZOOM_TEXTURE, "ledger.jpg")
spot("ledger_text", 90, 60, 620, 300, 0, SHOW_TEXT,
     "The last entry is dated three days ago. The ink is still wet.")
spot("ledger_away", 0, 400, 800, 86, 0, ZOOM_OUT, "")
qrEnd(ZOOM)

qrEnd(ROOM)

-- The roof --------------------------------------------------------------------------------------

qrCreate(ROOM, "wickmere_roof")
qrBegin(ROOM)
qrOnEnter("enter_roof")

qrCreate(NODE, "roof_top")
qrBegin(NODE)
faces("roof")
spot("trapdoor", 392, 392, 240, 240, 6, ROOM, "wickmere_tower", HOVER_WALK)
qrEnd(NODE)

qrEnd(ROOM)

-- What happens ----------------------------------------------------------------------------------

local visited_tower = false
local visited_roof = false

local function weather(clear, rain)
  if clear then qrEnable(CLEAR_SKY) else qrDisable(CLEAR_SKY) end
  if rain then qrEnable(RAIN) else qrDisable(RAIN) end
end

function enter_yard()
  weather(true, false)
  if visited_roof then
    -- The sky, the clouds and the light drift toward dusk over the next minutes.
    qrSetAmbience(AMBIENCE_SKY, DUSK)
    qrSetAmbience(AMBIENCE_CLOUDS, DUSK)
    qrSetAmbience(AMBIENCE_TINT, DUSK)
    qrFeedback("The light is going. Dusk has crept into the yard.")
  else
    qrFeedback("Frost on the cobbles. Someone has left the tower door ajar.")
  end
end

function enter_roof()
  weather(false, true)
  visited_roof = true
  qrFeedback("Rain sweeps across the roof. Far below, the yard lies dry.")
end

function enter_tower()
  weather(true, false)
  if not visited_tower then
    visited_tower = true
    qrFeedback("Dust, and the smell of lamp oil.")
  end
end

function tower_draught()
  qrFeedback("A draught stirs the dust on the stair.")
end

function touch_lamp()
  qrFeedback("The flame is blue and gives no heat.")
end

function at_signpost()
  qrChoiceGo("signpost_choice")
end

function read_signpost()
  qrFeedback("Wickmere Tower. Keep the lamp lit.")
end

function knock_on_door()
  qrFeedback("The knock echoes up the stair. Nobody answers.")
end

function leave_signpost()
end

-- The main game starts in the yard; the bonus episode on the tower's roof in the rain.
function start_game()
  qrSwitch(ROOM, "wickmere_yard")
end

function start_bonus()
  qrSwitch(ROOM, "wickmere_roof")
end

-- The game opens in its main menu. Runs that look at the yard straight away set WICKMERE_NO_MENU.
if os.getenv("WICKMERE_NO_MENU") then
  start_game()
else
  qrMenuSet("menu_panel.tga", "menu_continue.tga", "menu_new.tga", "menu_options.tga", "menu_load.tga",
            "menu_save.tga", "menu_quit.tga", "start_game", "start_bonus")
  qrMenuSetEx(MENU_KEY_PICTURE, "menu_back.jpg")
end
qrRun()

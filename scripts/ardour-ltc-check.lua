-- Run by scripts/ardour-ltc-check.sh through ardour7-lua: Ardour's Dummy backend plays live LTC
-- (25 fps on system:capture_1, 29.97 drop-frame on system:capture_3) into two stereo tracks,
-- each with a TVRN LTC Reader, for the given number of seconds.
-- Arguments: the folder for a new session, the seconds to play.
local folder, seconds = arg[1], tonumber(arg[2])
assert(folder and seconds, "usage: ardour7-lua ardour-ltc-check.lua SESSION_FOLDER SECONDS")

local function check(ok, what)
    if not ok then
        print("FAILED: " .. what)
        os.exit(1)
    end
end

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
check(backend ~= nil, "no Dummy backend")
backend:set_device_name("LTC")
backend:set_sample_rate(48000)
backend:set_buffer_size(1024)
check(AudioEngine:start(false) == 0, "the audio engine did not start")

local session = create_session(folder, "ltc-check", 48000)
check(session ~= nil, "no session in " .. folder)

-- Each track gets the LTC on one input only: left for one, right for the other.
local function addTrack(name, source, input)
    local track = session:new_audio_track(2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
                                          ARDOUR.TrackMode.Normal, true):front()
    local reader = ARDOUR.LuaAPI.new_plugin(session, "TVRN LTC Reader", ARDOUR.PluginType.VST3, "")
    check(not reader:isnil(), "Ardour has no VST3 plug-in TVRN LTC Reader (run ardour-vst3-scanner -f)")
    check(track:add_processor_by_index(reader, 0, nil, true) == 0, "the plug-in was not added to " .. name)
    track:input():disconnect_all(nil)
    check(track:input():audio(input):connect(source) == 0, "could not connect " .. source)
    -- Input monitoring: the track plays its input through the plug-in while the transport stands.
    track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
    print("track " .. name .. " reads " .. source .. " on input " .. (input + 1))
end

addTrack("LTC 25", "system:capture_1", 0)
addTrack("LTC 29.97 DF", "system:capture_3", 1)

for _ = 1, seconds * 10 do
    ARDOUR.LuaAPI.usleep(100000)
end
close_session()
print("played " .. seconds .. " s")

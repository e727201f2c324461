# frozen_string_literal: true

# Helpers for Quillbin actions written in Ruby; quillbin/__init__.py offers the same functions to
# Python actions. The runner loads this file before the action, so an action simply calls
# Quillbin.items, Quillbin.progress(50), Quillbin.text("done") and so on.
require 'quillbin/description'
require 'quillbin/channel'

module Quillbin
  autoload :CommandRunner, 'quillbin/command_runner'
  autoload :CommandResult, 'quillbin/command_runner'
  autoload :Web, 'quillbin/web'
  autoload :HttpResponse, 'quillbin/web'
  autoload :Files, 'quillbin/files'
  autoload :InvalidNameError, 'quillbin/files'

  class NotRunningError < RuntimeError
    def initialize(message = 'Quillbin actions run through the runner, which supplies the task') = super
  end

  # A switch is on as the application reads one: after blanks, a sign and zeros, its text begins with
  # "Y", "y", "T", "t" or a digit from 1 to 9, so "1", "yes" and "true" are on and "0", "no" are off.
  ENABLED_PATTERN = /\A\s*[+-]?0*[YyTt1-9]/

  class << self
    def start(description, channel = Channel.new)
      @description = description
      @channel = channel
    end

    def started?
      !@description.nil?
    end

    def channel
      @channel or raise NotRunningError
    end

    # --- What the action was given ---

    def event = description.event
    def items = description.items
    def variables = description.variables
    def action_path = description.action_path
    def password = description.password
    def dragged_type = variables['dragged_type']

    # "Option", "Command", "Shift" or "Control" when exactly that key was held, else nil.
    def key_modifiers = variables['KEY_MODIFIERS']

    def copy_operation = variables['OPERATION'] == 'NSDragOperationCopy'

    def option(name, default = nil)
      value = variables[name]
      value.nil? || value.empty? ? default : value
    end

    def option_enabled(name)
      ENABLED_PATTERN.match?(option(name, ''))
    end

    # The new names typed in the rename dialog, one per item, in item order.
    def renamed_filenames
      items.each_index.map { |index| variables["RENAMED_FILENAME_#{index}"] }
    end

    # Stored folder options may begin with "~".
    def expand_path(path)
      return path unless path == '~' || path&.start_with?('~/')

      Dir.home + path[1..]
    end

    # --- Progress and results ---

    def begin_message(text) = channel.command('Begin_Message', text)
    def determinate(on) = channel.command('Determinate', on ? '1' : '0')
    def progress(percent) = channel.command('Progress', format_number(percent))
    def finish_message(text) = channel.command('Finish_Message', text)
    def url_title(title) = channel.command('URL_Title', title)
    def no_result = channel.command('Text', '0')

    def url(address, title = nil)
      url_title(title) if title
      channel.command('URL', blank?(address) ? '0' : address)
    end

    def text(result)
      channel.command('Text', blank?(result) ? '0' : result)
    end

    def fail(message)
      channel.command('Fail', blank?(message) ? 'The action failed' : message)
    end

    def error(message, title = nil)
      channel.command('Error_Title', title) if title
      channel.command('Error', blank?(message) ? 'Unknown error' : message)
    end

    def alert(message, title = nil)
      channel.command('Alert_Title', title) if title
      channel.command('Alert', message)
    end

    # --- Option values kept with the grid item ---

    def save_value(name, value)
      channel.command('Save_Value_Name', name) && channel.command('Save_Value', value)
    end

    def remove_value(name) = channel.command('Remove_Value_Name', name)

    # --- Asking the application ---

    def add_to_dropbar(paths)
      Array(paths).each { |path| channel.command('Add_Dropbar', path) }
      channel.command('Complete_Add_Dropbar', '1')
    end

    # The chosen folder's path, or nil when the user cancelled.
    def select_folder(prompt)
      answer = channel.ask('Select_Folder', prompt)
      answer.nil? || answer == '0' ? nil : answer
    end

    # --- Helpers ---

    # Runs argv (no shell); each output line goes to the block, and a percentage that
    # progress_pattern finds in it becomes progress (nil: no progress).
    def run_command(argv, progress_pattern: CommandRunner::PERCENT, cwd: nil, &each_line)
      CommandRunner.run(argv, progress_pattern: progress_pattern, cwd: cwd, &each_line)
    end

    def http_request(url, method: 'GET', headers: {}, body: nil, timeout: 60)
      Web.request(url, method: method, headers: headers, body: body, timeout: timeout)
    end

    def valid_file_name(name) = Files.valid_name?(name)

    def transfer_item(source, folder, move:, name: nil)
      Files.transfer(source, folder, move: move, name: name)
    end

    private

    def description
      @description or raise NotRunningError
    end

    def blank?(value)
      value.to_s.b.strip.empty?
    end

    def format_number(value)
      number = Float(value)
      number == number.floor ? number.to_i.to_s : number.round(2).to_s
    rescue ArgumentError, TypeError
      '0'
    end
  end
end

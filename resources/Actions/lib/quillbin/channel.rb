# frozen_string_literal: true

module Quillbin
  # The line protocol with the application: one "Command: message" line per write, each answered
  # by a line feed on standard input once the application has read it. Waiting for that answer
  # keeps a fast action from running ahead of the progress it reports.
  class Channel
    COMMANDS = %w[Determinate Begin_Message Progress Finish_Message Fail URL_Title URL Text Error_Title Error
                  Alert_Title Alert Save_Value_Name Save_Value Remove_Value_Name Add_Dropbar Complete_Add_Dropbar
                  Select_Folder Notification_AppleScript].freeze
    ROW_COMMANDS = %w[Determinate Begin_Message Progress].freeze
    RESULT_COMMANDS = %w[URL Text Fail Error].freeze
    COMMAND_LINE = /\A(?:#{COMMANDS.join('|')}): /.freeze

    def initialize(input = $stdin, output = $stdout)
      @input = input
      @output = output
      @lock = Mutex.new
      @row_started = false
      @result_sent = false
    end

    # A line break is the end of a command, so the application reads "[;n" as one.
    def self.encode(message)
      text = message.to_s.dup.force_encoding(Encoding::UTF_8)
      text = text.scrub('?') unless text.valid_encoding?
      text.gsub(/\r\n|\r|\n/, '[;n')
    end

    # Text that is not a command (a backtrace, say) must not start with a command's name.
    def self.plain_text(text)
      text.to_s.lines.map { |line| COMMAND_LINE.match?(line) ? " #{line}" : line }.join
    end

    # Sends one command and waits for its acknowledgement. A message that is empty once trimmed
    # would reach the application as plain text, so it is not sent; the answer is then false.
    def command(name, message)
      return false if message.to_s.b.strip.empty?

      line = Channel.encode(message)

      @lock.synchronize do
        write("#{name}: #{line}\n")
        @input.gets
      end
      @row_started ||= ROW_COMMANDS.include?(name)
      @result_sent ||= RESULT_COMMANDS.include?(name)
      true
    end

    # Sends a question and returns the first non-empty line of the answer, or nil when the
    # application has gone. Acknowledgements of earlier output arrive as empty lines first.
    def ask(name, message)
      line = Channel.encode(message.to_s.b.strip.empty? ? 'Choose a folder' : message)
      @lock.synchronize do
        write("#{name}: #{line}\n")
        while (answer = @input.gets)
          answer = answer.chomp.force_encoding(Encoding::UTF_8)
          return answer unless answer.empty?
        end
      end
      nil
    end

    # A progress row that got no result would stay on the grid until the user cancels it.
    def finish
      command('Text', '0') if @row_started && !@result_sent
    end

    private

    def write(data)
      $stdout.flush
      @output.write(data)
      @output.flush
    end
  end
end
